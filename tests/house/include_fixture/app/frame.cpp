// Allowed: app/ links model/, which links link/, which links platform/.
#include "link/device.h"
#include "platform/tcp_socket.h"
