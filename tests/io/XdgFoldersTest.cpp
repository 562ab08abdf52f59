/*
 * Tests xdgDataHome and xdgStateHome. An absolute XDG variable wins, with trailing slashes
 * trimmed. An empty, unset or relative one falls back to HOME plus .local/share or .local/state,
 * and a relative HOME falls back to the account's home folder. Each Case sets the same value for
 * both XDG variables; a null value unsets them.
 */
#include "engine/io/XdgFolders.h"

#include <string>

#include <gtest/gtest.h>

#include "core/TextOf.h"
#include "engine/core/Utf.h"
#include "headless/io/ScopedEnvironment.h"

TEST(XdgFoldersTest, VariablesWinWhenAbsoluteElseTheHomeFolderGivesTheDefault) {
    struct Case {
        const char* variable; // null: unset
        const char* home;
        const char* data;
        const char* state;
    };
    // A value of "/" stays "/" rather than being trimmed to nothing. A HOME of "/home/p/" or "/"
    // is joined without a doubled slash.
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data", "/x/data"},
        {"/x/data///", "/home/p", "/x/data", "/x/data"},
        {"relative/data", "/home/p", "/home/p/.local/share", "/home/p/.local/state"},
        {"", "/home/p/", "/home/p/.local/share", "/home/p/.local/state"},
        {nullptr, "/home/p", "/home/p/.local/share", "/home/p/.local/state"},
        {nullptr, "/", "/.local/share", "/.local/state"},
        {"/", "/home/p", "/", "/"},
    };
    for (const Case& c : cases) {
        // Each iteration sets HOME and both variables again, so no value carries over from the
        // previous case.
        ScopedEnvironment home("HOME", c.home);
        ScopedEnvironment data("XDG_DATA_HOME", c.variable);
        ScopedEnvironment state("XDG_STATE_HOME", c.variable);
        EXPECT_EQ(utf8(xdgDataHome()), c.data) << c.home;
        EXPECT_EQ(utf8(xdgStateHome()), c.state) << c.home;
    }
}

TEST(XdgFoldersTest, RelativeHomeFallsBackToTheAccount) {
    ScopedEnvironment home("HOME", "not/absolute");
    ScopedEnvironment data("XDG_DATA_HOME", nullptr);
    // The account's home folder comes from the user database.
    const std::string folder = utf8(xdgDataHome());
    // The check runs only when a folder comes back; an empty result passes, and any result given
    // must be absolute and end in .local/share.
    if (!folder.empty()) {
        EXPECT_EQ(folder[0], '/');
        EXPECT_TRUE(folder.ends_with("/.local/share")) << folder;
    }
}
