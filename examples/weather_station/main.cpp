// The weather screen in the emulator's window (or headless: see --help).
#include "weather_app.h"

int main(int argc, char** argv) {
    WeatherApp app;
    return emulator::run(app, argc, argv);
}
