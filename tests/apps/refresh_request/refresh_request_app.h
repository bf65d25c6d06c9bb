/*
 * Declares a factory whose caller becomes sole owner of the new app.
 */
#ifndef TESTS_APPS_REFRESH_REQUEST_APP_H
#define TESTS_APPS_REFRESH_REQUEST_APP_H

#include <memory>

#include "emulator/emulator.h"

std::unique_ptr<emulator::App> make_refresh_requester();

#endif  // TESTS_APPS_REFRESH_REQUEST_APP_H
