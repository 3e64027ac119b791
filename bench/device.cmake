# The live side's hand-over of decoded pictures to the renderers.
add_executable(bench_livefanout bench_livefanout.cpp)
target_link_libraries(bench_livefanout PRIVATE coravel_core strevo Threads::Threads)
