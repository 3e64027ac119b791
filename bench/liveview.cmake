# The renderer alone: many tiles fed from decoder-like threads.
add_executable(bench_renderer bench_renderer.cpp)
target_link_libraries(bench_renderer PRIVATE coravel_core)
# The whole live view against the simulated recorder: login, grid, tiles,
# streams, decoder and renderers, 1 to 64 tiles.
add_executable(bench_liveview bench_liveview.cpp)
# Exported, so that the GL library hands the renderer our counting upload.
set_target_properties(bench_liveview PROPERTIES ENABLE_EXPORTS ON)
target_link_libraries(bench_liveview PRIVATE coravel_core vexanet strevo ${CMAKE_DL_LIBS})
