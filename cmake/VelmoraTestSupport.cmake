# The test doubles and the game in the test process, shared by the test programs and by the
# fuzz targets that start the game: the scripted window system and other doubles
# (vantor_test_support), the scripted Direct3D runtime (vantor_d3d_fake), and the game harness
# with the level harness (velmora_test_support).
set(tests_dir ${PROJECT_SOURCE_DIR}/tests)

file(GLOB support_sources CONFIGURE_DEPENDS ${tests_dir}/support/*.cpp)
list(FILTER support_sources EXCLUDE REGEX "Test\\.cpp$")
add_library(vantor_test_support STATIC ${support_sources})
target_include_directories(vantor_test_support PUBLIC ${tests_dir})
target_compile_definitions(vantor_test_support PRIVATE VANTOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(vantor_test_support PUBLIC vantor_platform)

file(GLOB d3d_fake_sources CONFIGURE_DEPENDS ${tests_dir}/support/d3d/*.cpp)
add_library(vantor_d3d_fake STATIC ${d3d_fake_sources})
target_link_libraries(vantor_d3d_fake PUBLIC vantor_test_support)

# The game in the test process (tests/game/app): the program's start-up on the scripted window
# layer and Direct3D 9 runtime, on a clock the test moves. The harness is shared by the game's
# tests, and the level harness (tests/game/level) plays levels in it for the level's tests and
# the benchmarks; the program tests (tests/game/app/program) start the built program itself
# under SDL's offscreen video.
file(GLOB game_support_sources CONFIGURE_DEPENDS ${tests_dir}/game/app/*.cpp
    ${tests_dir}/game/level/*.cpp)
list(FILTER game_support_sources EXCLUDE REGEX "Test\\.cpp$")
add_library(velmora_test_support STATIC ${game_support_sources})
target_link_libraries(velmora_test_support PUBLIC velmora_game vantor_d3d_fake)
target_compile_definitions(velmora_test_support PUBLIC
    VELMORA_CONTENT_ARCHIVE="${VELMORA_CONTENT_ARCHIVE}"
    VELMORA_PROGRAM="$<TARGET_FILE:velmora>")
target_compile_definitions(velmora_test_support PRIVATE VANTOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(velmora_test_support velmora_content)
