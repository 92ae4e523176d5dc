// The framing of JSON-RPC messages on a byte stream: "Content-Length: " headers, an empty line,
// then the body; the reading of headers and body (with the cap on the body size) and the writing
// of whole messages. Used by the server's input reader and writer; free of server state so that
// the framing can be exercised on any stream.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/string.h"

namespace compiler::server {

// The largest body the reader accepts. A peer announcing more is treated like a broken stream
// instead of making the reader allocate up to 4 GiB.
inline constexpr uint32_t kMaxMessageBodySize = 256u * 1024u * 1024u;

// The only content type the reader accepts without a warning (further parameters may follow).
inline constexpr std::string_view kExpectedContentType = "application/vscode-jsonrpc; charset=utf-8";

struct ReadResult {
    enum Status : uint32_t {
        Message = 0,      // body holds the bytes of one whole message
        EndOfHeader = 1,  // the input ended (or failed) while a header was read
        ShortBody = 2,    // the input ended (or failed) inside the body
        TooLarge = 3,     // the announced length exceeds kMaxMessageBodySize; nothing was read
    };
    Status status = EndOfHeader;
    std::string body;
    uint32_t announcedLength = 0;
};

// Reads one framed message. Header bytes are read one at a time, so that no byte of the next
// message is consumed; the body is read in steps of at most 64 KiB, its buffer growing as the
// bytes arrive, so that memory follows what was sent, not what was announced. Header lines
// may end with CR LF or LF alone. An empty line ends the header block only once a non-zero
// length was announced. Unknown header lines and unexpected content types are logged as
// WARNING records and otherwise ignored.
ReadResult readMessage(std::istream& input);

// The announced length of a "Content-Length: " value: leading white space and one optional sign,
// then decimal digits up to the first other character; no digits give 0, a minus sign gives the
// negation modulo 2^32, values beyond 4294967295 give 4294967295. Never fails.
uint32_t parseContentLength(std::string_view text);

// The body bytes as text: valid UTF-8 stays, a NUL byte disappears, and any other byte that is
// not part of a complete UTF-8 sequence becomes the character of the same code point.
core::String bodyToText(std::string_view body);

// "Content-Length: <size>\r\n\r\n<body>" in one buffer.
std::string frameMessage(const core::String& body);

// Writes one whole framed message (one write call) and flushes. Nothing is written to a stream
// that has failed; false then or when the write fails.
bool writeMessage(std::ostream& output, const core::String& body);

}  // namespace compiler::server
