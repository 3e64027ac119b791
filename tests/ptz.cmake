# The PTZ side: command texts, answer readers, the panel, the preset page
# and its dialogs.
coravel_add_test(tst_ptzcommands SOURCES tst_ptzcommands.cpp LIBS coravel_core LABELS ptz)
coravel_add_test(tst_presetpage SOURCES tst_presetpage.cpp LIBS coravel_core LABELS ptz)
# The simulated recorder's camera side, through the VX_* calls.
coravel_add_test(tst_vexanetptz SOURCES tst_vexanetptz.cpp LIBS vexanet Qt5::Core LABELS ptz vexanet tsan)
# The panel inside a control whose recorder the test plays.
coravel_add_test(tst_ptzpanel SOURCES tst_ptzpanel.cpp LIBS coravel_core LABELS ptz)
# Presets and movements against the simulated recorder, through a real login.
coravel_add_test(tst_ptzsim SOURCES tst_ptzsim.cpp LIBS coravel_core vexanet LABELS ptz)
