# Runs lupdate over the source folders that exist (later ones appear as the
# program grows). Called by the update_translations target with
# -DLUPDATE=... -DSOURCE_DIR=...
set(folders)
foreach(folder app common device liveview ptz playback channels config forms)
    if(IS_DIRECTORY ${SOURCE_DIR}/${folder})
        list(APPEND folders ${folder})
    endif()
endforeach()
execute_process(
    COMMAND ${LUPDATE} -no-obsolete -locations none -I ${SOURCE_DIR} ${folders} -ts resources/coravel_zh.ts
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed: ${result}")
endif()
