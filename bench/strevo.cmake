# strevo against the bare decoder and the ffmpeg command line.
add_executable(strevo_bench strevo_bench.cpp ${CMAKE_SOURCE_DIR}/tests/StreamFixture.cpp)
target_include_directories(strevo_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(strevo_bench PRIVATE strevo PkgConfig::FFMPEG Threads::Threads)
set_target_properties(strevo_bench PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF ENABLE_EXPORTS ON)
