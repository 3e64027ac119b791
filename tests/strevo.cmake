coravel_add_test(tst_strevo SOURCES tst_strevo.cpp StreamFixture.cpp
    LIBS strevo PkgConfig::FFMPEG Qt5::Gui LABELS strevo)
