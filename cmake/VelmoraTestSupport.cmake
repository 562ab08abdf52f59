# The test doubles shared by the test programs, over the headless game (headless/): the
# recording GL facet, the golden-picture check and other doubles (vantor_test_support), the
# scripted D3DX library (vantor_d3d_fake), and the game tests' own helpers
# (velmora_test_support).
set(tests_dir ${PROJECT_SOURCE_DIR}/tests)

file(GLOB support_sources CONFIGURE_DEPENDS ${tests_dir}/support/*.cpp)
list(FILTER support_sources EXCLUDE REGEX "Test\\.cpp$")
add_library(vantor_test_support STATIC ${support_sources})
target_include_directories(vantor_test_support PUBLIC ${tests_dir})
target_compile_definitions(vantor_test_support PRIVATE VANTOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(vantor_test_support PUBLIC vantor_headless)

file(GLOB d3d_fake_sources CONFIGURE_DEPENDS ${tests_dir}/support/d3d/*.cpp)
add_library(vantor_d3d_fake STATIC ${d3d_fake_sources})
target_link_libraries(vantor_d3d_fake PUBLIC vantor_test_support)

# The game's tests play on the headless game (GameHarness, LevelHarness); the program tests
# (tests/game/app/program) start the built program itself under SDL's offscreen video.
file(GLOB game_support_sources CONFIGURE_DEPENDS ${tests_dir}/game/app/*.cpp
    ${tests_dir}/game/level/*.cpp)
list(FILTER game_support_sources EXCLUDE REGEX "Test\\.cpp$")
add_library(velmora_test_support STATIC ${game_support_sources})
target_link_libraries(velmora_test_support PUBLIC velmora_headless vantor_test_support)
target_compile_definitions(velmora_test_support PUBLIC VELMORA_PROGRAM="$<TARGET_FILE:velmora>")
target_compile_definitions(velmora_test_support PRIVATE VANTOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
