# The playing bot's figures of the level plan (content/media/level-figures.json), which the
# targets follow. Where the bot is built, every build checks the table's key (a second at most)
# and, when the plan or the level code has changed, replays the plan and builds the content
# again with the new targets. The sanitizer builds never replay, which would take far too long:
# there the calibration test fails on a stale table and names the command that refreshes it.
if(VANTOR_SANITIZE OR VANTOR_TSAN OR VANTOR_FUZZ)
    set(refresh_default OFF)
else()
    set(refresh_default ON)
endif()
option(VELMORA_REFRESH_LEVEL_FIGURES "Replay the plan with the bot when its figures are stale"
    ${refresh_default})

if(TARGET velmora_bot_cli AND VELMORA_REFRESH_LEVEL_FIGURES)
    add_custom_target(velmora_level_figures ALL
        COMMAND ${CMAKE_COMMAND} -E env ALSOFT_DRIVERS=null
            ${VELMORA_CONTENT_PYTHON} ${PROJECT_SOURCE_DIR}/tools/level-figures.py --if-stale
            --bot $<TARGET_FILE:velmora_bot_cli>
            --then ${VELMORA_CONTENT_PYTHON} ${PROJECT_SOURCE_DIR}/tools/build-content.py
                ${PROJECT_SOURCE_DIR}/content ${VELMORA_CONTENT_FOLDER} ${VELMORA_CONTENT_ARCHIVE}
                ${content_password_header}
        COMMENT "Checking the bot's figures of the level plan"
        VERBATIM)
    add_dependencies(velmora_level_figures velmora_bot_cli velmora_content)
endif()
