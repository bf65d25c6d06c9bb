// An app's e-paper refresh request reaches the session through the frame, and through the
// deprecated free function from the app's own module: from an app in the same executable and
// from one loaded with --app, which the program exports no symbol to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emulator/core/loop.h"
#include "emulator/desktop/app_library.h"
#include "tests/apps/refresh_request/refresh_request_app.h"

namespace {

using emulator::Refresh;

// The request of each of the first `count` refreshes.
std::vector<Refresh> requests(emulator::App& app, int count) {
    emulator::Session session(app, {64, 32}, nullptr);
    std::vector<Refresh> seen;
    for (std::int64_t now_ms = 0; static_cast<int>(seen.size()) < count;
         now_ms += emulator::pass_ms) {
        if (session.refresh_if_due(now_ms)) {
            seen.push_back(session.refresh_request());
        }
    }
    return seen;
}

const std::vector<Refresh> expected = {Refresh::full, Refresh::partial, Refresh::automatic,
                                       Refresh::full, Refresh::partial, Refresh::automatic};

TEST(RefreshRequest, ReachesTheSessionFromAnAppInTheProgram) {
    const std::unique_ptr<emulator::App> app = make_refresh_requester();
    EXPECT_EQ(requests(*app, 6), expected);
}

TEST(RefreshRequest, ReachesTheSessionFromAnAppLibrary) {
    std::string reason;
    const std::unique_ptr<emulator::AppLibrary> library =
        emulator::AppLibrary::load(REFRESH_REQUEST_APP_PATH, reason);
    ASSERT_TRUE(library) << reason;
    EXPECT_EQ(requests(library->app(), 6), expected);
}

TEST(RefreshRequest, AFrameMadeUpForATestTakesARequestAndKeepsIt) {
    const emulator::Frame alone{1, 0, ""};
    alone.request_refresh(Refresh::full);  // no slot: nothing to keep, nothing to crash
    Refresh slot = Refresh::automatic;
    const emulator::Frame with_slot{1, 0, "", &slot};
    with_slot.request_refresh(Refresh::partial);
    EXPECT_EQ(slot, Refresh::partial);
}

}  // namespace
