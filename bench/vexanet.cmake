# The simulated recorder's own cost with many live streams.
add_executable(bench_vexanet_streams bench_vexanet_streams.cpp)
target_link_libraries(bench_vexanet_streams PRIVATE vexanet)
target_include_directories(bench_vexanet_streams PRIVATE ${CORAVEL_GENERATED_DIR})
