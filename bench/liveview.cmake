# The renderer alone: many tiles fed from decoder-like threads.
add_executable(bench_renderer bench_renderer.cpp)
target_link_libraries(bench_renderer PRIVATE coravel_core)
