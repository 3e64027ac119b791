# Fuzz targets of the readers of what the recorder sends (tests/fuzz/). With
# CORAVEL_FUZZ (clang) each links libFuzzer, for long runs (tools/fuzz.sh);
# otherwise each links our own driver and a short, deterministic run over its
# seed corpus is a test (label fuzz).
set(CORAVEL_FUZZ_TARGETS
    capabilities lan_config account_list channel_list ptz_answer channel_status
    stream_header frame_trailer hex_name gbk_name
    month_map day_minutes time_slices record_files
    general_config time_config reboot_schedule disk_list storage_policy
    network_page gb28181_config cloud_password system_info
    search_hit address_change stream_caps stream_encode osd_reply download_status)
# Mutated inputs of a short run, on top of the seed corpus; a tenth in the
# sanitizer builds, which run ten to thirty times slower.
if(CORAVEL_ASAN OR CORAVEL_TSAN)
    set(CORAVEL_FUZZ_SHORT_RUNS 10000 CACHE STRING "Mutated inputs of each fuzz test")
else()
    set(CORAVEL_FUZZ_SHORT_RUNS 100000 CACHE STRING "Mutated inputs of each fuzz test")
endif()
# Every stream header input opens decoders: a quarter of the inputs.
math(EXPR CORAVEL_FUZZ_RUNS_stream_header "${CORAVEL_FUZZ_SHORT_RUNS} / 4")

add_custom_target(fuzz_targets)
foreach(name ${CORAVEL_FUZZ_TARGETS})
    set(target fuzz_${name})
    if(CORAVEL_FUZZ)
        add_executable(${target} EXCLUDE_FROM_ALL fuzz/${target}.cpp)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(${target} fuzz/${target}.cpp fuzz/FuzzDriver.cpp)
        set(runs ${CORAVEL_FUZZ_SHORT_RUNS})
        if(DEFINED CORAVEL_FUZZ_RUNS_${name})
            set(runs ${CORAVEL_FUZZ_RUNS_${name}})
        endif()
        coravel_test_command(command $<TARGET_FILE:${target}> -runs=${runs}
                             ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
        add_test(NAME ${target} COMMAND ${command} WORKING_DIRECTORY ${CORAVEL_TEST_DIR})
        set_tests_properties(${target} PROPERTIES LABELS fuzz)
        coravel_sanitizer_env(${target})
    endif()
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CORAVEL_TEST_DIR})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform/strevo)
    target_link_libraries(${target} PRIVATE coravel_core strevo)
    add_dependencies(fuzz_targets ${target})
endforeach()

# Writes the seed corpora from the simulated recorder (not a test; run by
# hand when the recorder's texts change): fuzz_capture_corpus tests/fuzz/corpus
if(NOT CORAVEL_FUZZ)
    add_executable(fuzz_capture_corpus fuzz/CaptureCorpus.cpp)
    set_target_properties(fuzz_capture_corpus PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CORAVEL_TEST_DIR})
    target_include_directories(fuzz_capture_corpus PRIVATE
        ${CMAKE_SOURCE_DIR} ${CORAVEL_GENERATED_DIR} ${CMAKE_SOURCE_DIR}/platform/vexanet)
    target_link_libraries(fuzz_capture_corpus PRIVATE coravel_core vexanet)
endif()
