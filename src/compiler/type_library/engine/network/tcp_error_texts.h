// The texts of the `on_error` arguments that the TCP connection classes and the TCP server share:
// both report their own failures under one category, with one list of values.
#pragma once

namespace type_library::network_texts {

inline constexpr const char kTcpErrorValueDoc[] =
    "Its range and meaning depend on the category. For the category \"kestro\" it is one of these values; for any "
    "other category the values come from the underlying network implementation.\n\n"
    "- 1: starting (:k:class:`tcp_server<tcp_server>`) or connecting (:k:class:`tcp_client<tcp_client>`) failed.\n"
    "- 2: stopping (``tcp_server``) or disconnecting (:k:class:`tcp_socket<tcp_socket>`, ``tcp_client``) failed.\n"
    "- 3: accepting a connection (``tcp_server``) failed.\n"
    "- 4: sending (``tcp_socket``, ``tcp_client``) failed.\n"
    "- 5: changing the receiving buffer size (``tcp_socket``, ``tcp_client``) failed.";

inline constexpr const char kTcpErrorCategoryDoc[] =
    "\"kestro\" when an operation was attempted in a ``state`` that does not allow it. Other categories, and their "
    "values, come from the underlying network implementation.";

}  // namespace type_library::network_texts
