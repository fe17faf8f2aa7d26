// The Lua 5.1 C API as the engine uses it.
#pragma once

#include <lua.hpp>
