# Imports PICTURE into SCRATCH with IMAGE_IMPORT and fails unless it equals CHECKED_IN.
get_filename_component(name ${CHECKED_IN} NAME_WE)
execute_process(COMMAND ${IMAGE_IMPORT} --name ${name} ${PICTURE} ${SCRATCH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "image-import failed on ${PICTURE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH} ${CHECKED_IN}
    RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${CHECKED_IN} is not what image-import now writes from ${PICTURE}; "
        "run: image-import --name ${name} ${PICTURE} ${CHECKED_IN}")
endif()
