# The renderer alone: many tiles fed from decoder-like threads.
add_executable(bench_renderer bench_renderer.cpp)
target_link_libraries(bench_renderer PRIVATE coravel_core)
# The live view's set-up against the simulated recorder and the taps on the
# live path's library calls, shared by the two benches below; as objects,
# so that each executable holds the taps itself.
add_library(liveview_bench_setup OBJECT LiveViewSetup.cpp SimulatorCapture.cpp FfmpegDecode.cpp BareDecoders.cpp
    BareSurfaceRun.cpp SoakHarness.cpp ${CMAKE_SOURCE_DIR}/tests/StreamFixture.cpp)
target_include_directories(liveview_bench_setup PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(liveview_bench_setup PUBLIC coravel_core vexanet strevo PkgConfig::FFMPEG ${CMAKE_DL_LIBS})
# The whole live view against the simulated recorder: login, grid, tiles,
# streams, decoder and renderers, 1 to 64 tiles.
add_executable(bench_liveview bench_liveview.cpp)
# Exported, so that the GL library hands the renderer our counting upload.
set_target_properties(bench_liveview PROPERTIES ENABLE_EXPORTS ON)
target_link_libraries(bench_liveview PRIVATE liveview_bench_setup)
# 64 tiles for a long time with the recorder's faults, logging in again and
# again, with manual recordings read back at the end.
add_executable(bench_soak bench_soak.cpp)
target_link_libraries(bench_soak PRIVATE liveview_bench_setup)
# The bare one-surface program beside which bench_liveview prints its
# figures: none of the program's code.
add_executable(bench_bare_surface bench_bare_surface.cpp)
target_link_libraries(bench_bare_surface PRIVATE Qt5::Widgets)
# The playback window against the simulated recorder: latencies of a click
# and a seek, the cursor's rate, four cells' pictures and decoders.
add_executable(bench_playback bench_playback.cpp)
target_link_libraries(bench_playback PRIVATE liveview_bench_setup)
# Downloads through the playback window on a slow disk: the GUI thread's
# holds at End Download and a stall's restart, and how long downloads end.
add_executable(bench_download bench_download.cpp)
target_link_libraries(bench_download PRIVATE liveview_bench_setup)
# The playback window, downloads, the channel and configuration windows for
# a long time with the recorder's faults, with bench_soak's harness.
add_executable(bench_soak_playback bench_soak_playback.cpp)
target_link_libraries(bench_soak_playback PRIVATE liveview_bench_setup)
