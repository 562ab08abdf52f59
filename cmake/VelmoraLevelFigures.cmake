# The playing bot's figures of the level plan (content/media/level-figures.json), which the
# targets follow. The content build reads the committed table and never replays the bot;
# a contributor who changed the plan or the level code refreshes it on purpose with
#   cmake --build <build> --target level-figures
# which replays the plan when the table's key is stale and builds the content again with the
# new targets (a Release build plays it in minutes; a sanitizer build takes far too long).
# The calibration test fails on a stale table and names this command.
if(TARGET velmora_bot_cli)
    add_custom_target(level-figures
        COMMAND ${CMAKE_COMMAND} -E env ALSOFT_DRIVERS=null
            ${VELMORA_CONTENT_PYTHON} ${PROJECT_SOURCE_DIR}/tools/level-figures.py --if-stale
            --bot $<TARGET_FILE:velmora_bot_cli>
            --then ${VELMORA_CONTENT_PYTHON} ${PROJECT_SOURCE_DIR}/tools/build-content.py
                ${PROJECT_SOURCE_DIR}/content ${VELMORA_CONTENT_FOLDER} ${VELMORA_CONTENT_ARCHIVE}
                ${content_password_header}
        COMMENT "Refreshing the bot's figures of the level plan"
        USES_TERMINAL
        VERBATIM)
    add_dependencies(level-figures velmora_bot_cli velmora_content)
endif()
