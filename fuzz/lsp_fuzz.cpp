// Fuzzing of the server's message handling: the input bytes are a stream of framed messages that
// a fresh server reads, decodes, classifies and dispatches in process, as it would from an editor.
// Everything the server writes goes to a memory stream.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "compiler/server/server.h"
#include "compiler/server/message_stream.h"
#include "core/log.h"
#include "objects/parse_json.h"
#include "support/json/json_mapping.h"

namespace {

// Upper bound of messages per input, so that one input cannot run for long.
constexpr int kMaxMessages = 64;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Records of malformed input are expected by the thousand; nobody reads them here.
    core::Log::instance().setOutputs({"none"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream output;
    compiler::Server server;
    server.connectStreams(&input, &output);
    for (int count = 0; count < kMaxMessages; ++count) {
        compiler::server::ReadResult read = compiler::server::readMessage(input);
        if (read.status != compiler::server::ReadResult::Message) break;
        const core::Var message =
            object::parseJson(compiler::server::bodyToText(read.body), support::JSON::details::nullValue());
        if (server.process(message)) break;
    }
    return 0;
}
