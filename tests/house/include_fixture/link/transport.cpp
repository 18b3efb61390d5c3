// Its own folder and the folder it links: allowed.
#include "link/device.h"
#include "platform/tcp_socket.h"
// Refused: foundation/ comes before link/ in the order, but link/ does not link it.
#include "foundation/crc32.h"
