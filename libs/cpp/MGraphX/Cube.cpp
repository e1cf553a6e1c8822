#include "Cube.h"

namespace MGraphX {

Cube::~Cube() = default;

} // namespace MGraphX
