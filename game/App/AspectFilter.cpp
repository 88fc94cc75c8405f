/*
 * Gives a reference shape its ratio, the number AspectRaito compares, and a readable text for its
 * log.
 */
#include "game/App/AspectFilter.h"

#include "game/Tamsel/Core/String.h"

float AspectFilter::Aspect() const {
    if (width == 0 || height == 0) return 0;
    return width / height;
}

std::string AspectFilter::ToString() const {
    using Tamsel::String;
    return "Width: " + String::ToText(width) + ", Height: " + String::ToText(height) +
           ", Aspect: " + String::ToText(Aspect());
}
