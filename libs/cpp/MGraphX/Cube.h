#pragma once

#include <QtGlobal>

namespace MGraphX {

// One box of the median-cut partition: a contiguous range of the reducer's
// key list, its pixel count, its split depth and the channel bounds of its keys.
class Cube
{
public:
    virtual ~Cube();

    int first = 0;
    int last = -1;
    qint64 pixelCount = 0;
    int depth = 0;
    int redMin = 255;
    int redMax = 0;
    int greenMin = 255;
    int greenMax = 0;
    int blueMin = 255;
    int blueMax = 0;
};

} // namespace MGraphX
