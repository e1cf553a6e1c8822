#pragma once

namespace MGraphX {

// Base of the planar images: per-pixel access that every sample type provides.
class GraphX
{
public:
    virtual ~GraphX() = default;

    virtual void setPixel(int x, int y, unsigned value) = 0;
    virtual unsigned pixel(int x, int y) const = 0;
};

} // namespace MGraphX
