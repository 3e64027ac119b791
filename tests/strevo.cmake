coravel_add_test(tst_strevo SOURCES tst_strevo.cpp StreamFixture.cpp
    LIBS strevo PkgConfig::FFMPEG Qt5::Gui LABELS strevo)
# A live stream of the simulated recorder through both layers.
coravel_add_test(tst_strevolive SOURCES tst_strevolive.cpp
    LIBS strevo vexanet Qt5::Gui LABELS strevo)
if(CORAVEL_TSAN)
    set_property(TEST tst_strevolive APPEND PROPERTY ENVIRONMENT
        "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/tsan-qt.supp")
endif()
