// The weather screen as a library for display-emulator --app, which loads it again whenever
// it is rebuilt.
#include "weather_app.h"

extern "C" emulator::App* emulator_create_app() {
    return new WeatherApp;
}

extern "C" void emulator_destroy_app(emulator::App* app) {
    delete app;
}
