#pragma once

// The bundle of outside services a host fills with this folder's adapters; the engine defines it,
// since every scene holds it and hands it to its components.
#include "engine/Services.hpp"
