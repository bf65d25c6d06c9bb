// A weather station's screen for a 400 x 300 one-bit panel: the city, the temperature as a big
// reading, the sky as an icon, the line being typed and a status line that answers the last
// command. The same source runs on the device and in the emulator: it uses the renderer alone
// and needs no heap.
#ifndef WEATHER_SCREEN_H
#define WEATHER_SCREEN_H

#include <renderer/low_level_renderer.h>

class WeatherScreen {
  public:
    static constexpr int width = 400;
    static constexpr int height = 300;
    static constexpr int min_temperature = -40;
    static constexpr int max_temperature = 60;
    static constexpr int max_city_length = 16;
    static constexpr int status_capacity = 64;

    enum class Sky { sunny, cloudy, rainy };

    // One command line, as typed:
    //   temp N         the temperature in whole degrees Celsius, -40 to 60
    //   city NAME      the city shown at the top, 1 to 16 characters (spaces allowed)
    //   sky WEATHER    sunny, cloudy or rainy
    // Words are separated by spaces. Returns whether the command was understood; either way the
    // status line says what became of it, and a command that is not understood changes nothing
    // else.
    bool command(const char* line);

    // Draws the whole screen afresh into a 400 x 300 buffer. typing is the line being typed
    // (null for none): its end is shown at the bottom, as on a device with a keypad.
    void draw(LowLevelRenderer& renderer, const char* typing) const;

    int temperature() const { return temperature_; }
    const char* city() const { return city_; }
    Sky sky() const { return sky_; }
    const char* status() const { return status_; }

  private:
    int temperature_ = 21;
    char city_[max_city_length + 1] = "Oslo";
    Sky sky_ = Sky::sunny;
    char status_[status_capacity] = "Commands: temp N, city NAME, sky sunny|cloudy|rainy";
};

#endif  // WEATHER_SCREEN_H
