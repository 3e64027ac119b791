# The recorder's configuration window: its navigation, requests and reply
# dispatch inside a control whose recorder the test plays, then against the
# simulated recorder.
coravel_add_test(tst_nvrconfig SOURCES tst_nvrconfig.cpp LIBS coravel_core LABELS config)
coravel_add_test(tst_nvrconfigsim SOURCES tst_nvrconfigsim.cpp LIBS coravel_core vexanet LABELS config)
# The account page, its dialogs and the default-password warning.
coravel_add_test(tst_userpage SOURCES tst_userpage.cpp LIBS coravel_core LABELS config)
coravel_add_test(tst_userpagesim SOURCES tst_userpagesim.cpp LIBS coravel_core vexanet LABELS config)
# The readers and bodies of the time, general, maintain and disk pages, the
# pages in a control the test plays, and the pages against the simulated
# recorder.
coravel_add_test(tst_configbodies SOURCES tst_configbodies.cpp LIBS coravel_core LABELS config)
coravel_add_test(tst_configpages SOURCES tst_configpages.cpp LIBS coravel_core LABELS config)
coravel_add_test(tst_configpagessim SOURCES tst_configpagessim.cpp LIBS coravel_core vexanet LABELS config)
# The network, GB28181 and information pages with their dialogs, then
# against the simulated recorder.
coravel_add_test(tst_networkpage SOURCES tst_networkpage.cpp LIBS coravel_core LABELS config)
coravel_add_test(tst_gb28181page SOURCES tst_gb28181page.cpp LIBS coravel_core LABELS config)
coravel_add_test(tst_systeminfo SOURCES tst_systeminfo.cpp LIBS coravel_core PkgConfig::QRENCODE LABELS config)
coravel_add_test(tst_networkpagesim SOURCES tst_networkpagesim.cpp LIBS coravel_core vexanet PkgConfig::QRENCODE LABELS config)
# The stream formats' requests, readers and write body, without widgets.
coravel_add_test(tst_streamformats SOURCES tst_streamformats.cpp LIBS coravel_core Qt5::Xml LABELS config)
# The OSD texts shared by the screens that edit a channel's display, and the
# channel chooser.
coravel_add_test(tst_channelosd SOURCES tst_channelosd.cpp LIBS coravel_core LABELS config)
# The stream page in a control whose recorder the test plays.
coravel_add_test(tst_streampage SOURCES tst_streampage.cpp LIBS coravel_core LABELS config)
# The preview page in a control whose recorder the test plays.
coravel_add_test(tst_previewpage SOURCES tst_previewpage.cpp LIBS coravel_core LABELS config)
# The stream and preview pages against the simulated recorder.
coravel_add_test(tst_channelpagessim SOURCES tst_channelpagessim.cpp LIBS coravel_core vexanet LABELS config)
