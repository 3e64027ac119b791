# The device library with its simulated recorder, through the VX_* calls only.
coravel_add_test(tst_vexanet SOURCES tst_vexanet.cpp
    LIBS vexanet Qt5::Core Qt5::Xml PkgConfig::FFMPEG LABELS vexanet tsan)
coravel_add_test(tst_vexanetrequests SOURCES tst_vexanetrequests.cpp
    LIBS vexanet Qt5::Core Qt5::Xml LABELS vexanet tsan)
coravel_add_test(tst_vexanetlan SOURCES tst_vexanetlan.cpp
    LIBS vexanet Qt5::Core Qt5::Xml LABELS vexanet tsan)
