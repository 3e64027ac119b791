# strevo against the bare decoder and the ffmpeg command line, on the
# simulated recorder's streams.
add_executable(strevo_bench ${CMAKE_CURRENT_SOURCE_DIR}/strevo_bench.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FfmpegDecode.cpp ${CMAKE_CURRENT_SOURCE_DIR}/SimulatorCapture.cpp ${CMAKE_SOURCE_DIR}/tests/StreamFixture.cpp)
target_include_directories(strevo_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CORAVEL_GENERATED_DIR})
target_link_libraries(strevo_bench PRIVATE strevo vexanet PkgConfig::FFMPEG Threads::Threads)
# Exported, so that the allocation counters in the executable see every
# library's allocations.
set_target_properties(strevo_bench PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF ENABLE_EXPORTS ON)
