#include "discovery/BufferRecepcion.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

int AgrandaBufferRecepcion(qintptr descriptor, int bytes)
{
#ifdef Q_OS_UNIX
    if (descriptor < 0)
        return -1;
    const int fd = int(descriptor);
#ifdef SO_RCVBUFFORCE
    // Con permiso de administrar la red (root, o la capacidad dada al
    // programa) se pasa del tope net.core.rmem_max; sin él falla y queda el
    // camino de cualquier usuario.
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
#endif
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    int concedido = 0;
    socklen_t largo = sizeof concedido;
    if (::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &concedido, &largo) != 0)
        return -1;
    return concedido;
#else
    Q_UNUSED(descriptor);
    Q_UNUSED(bytes);
    return -1;
#endif
}
