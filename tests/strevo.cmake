# The decoding library through its SV_* calls, on streams encoded in the test.
coravel_add_test(tst_strevo SOURCES tst_strevo.cpp StreamFixture.cpp
    LIBS strevo PkgConfig::FFMPEG Qt5::Gui LABELS strevo tsan)
# A live stream of the simulated recorder through both layers.
coravel_add_test(tst_strevolive SOURCES tst_strevolive.cpp
    LIBS strevo vexanet Qt5::Gui LABELS strevo tsan)
