// The example's library for display-emulator --app, loaded the way the emulator loads it: both
// entry points are found, and the app it creates draws the screen and takes its commands.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <emulator/emulator.h>

#include "tests/examples/weather_picture.h"
#include "weather_screen.h"

namespace {

// Loads the library anew for each test and resolves its two entry points. A failed ASSERT in SetUp
// makes GoogleTest skip the test body but still run TearDown, so a body can call both pointers
// unchecked.
class WeatherLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        // RTLD_NOW binds the library's undefined symbols during the load, so a missing one fails
        // here with dlerror's text and not at a later call.
        handle_ = dlopen(WEATHER_APP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        // dlsym matches by name alone, so the alias has to agree with the exported function's real
        // signature; a mismatch would still compile and load.
        create_ = reinterpret_cast<CreateApp>(dlsym(handle_, "emulator_create_app"));
        destroy_ = reinterpret_cast<DestroyApp>(dlsym(handle_, "emulator_destroy_app"));
        ASSERT_NE(create_, nullptr) << "emulator_create_app is not exported";
        ASSERT_NE(destroy_, nullptr) << "emulator_destroy_app is not exported";
    }
    void TearDown() override {
        // The handle is still null when dlopen failed.
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }

    using CreateApp = emulator::App* (*)();
    using DestroyApp = void (*)(emulator::App*);
    void* handle_ = nullptr;
    CreateApp create_ = nullptr;
    DestroyApp destroy_ = nullptr;
};

TEST_F(WeatherLibrary, TheAppDrawsTheScreenAndTakesItsCommands) {
    emulator::App* app = create_();
    ASSERT_NE(app, nullptr);
    const emulator::DisplaySize size = app->display_size();
    EXPECT_EQ(size.width, 400);
    EXPECT_EQ(size.height, 300);

    app->command("temp -7");
    app->command("city Bergen");
    WeatherPicture drawn_by_app;
    LowLevelRenderer app_renderer = drawn_by_app.renderer();
    app->draw(app_renderer, emulator::Frame{3, 1000, "sky rainy"});
    // Must come before TearDown unloads the code that destroys the app; the picture is the test's
    // own and outlives both.
    destroy_(app);

    WeatherScreen screen;
    screen.command("temp -7");
    screen.command("city Bergen");
    WeatherPicture expected;
    LowLevelRenderer renderer = expected.renderer();
    screen.draw(renderer, "sky rainy");
    EXPECT_TRUE(drawn_by_app == expected);

    // Shows that the equality above means something: had the commands changed nothing in either
    // picture, that check would pass too.
    WeatherPicture fresh;
    LowLevelRenderer fresh_renderer = fresh.renderer();
    WeatherScreen().draw(fresh_renderer, "sky rainy");
    EXPECT_FALSE(drawn_by_app == fresh) << "the commands did not reach the screen";
}

}  // namespace
