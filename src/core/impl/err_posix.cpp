// Fatal-error machinery on POSIX systems: stack traces through the run-time's unwinder and
// libbacktrace's symbol and line tables (read off the start-up path), processor faults reported
// from a handler on an alternate signal stack, and termination signals handled by a watcher
// thread.
#include "core/err.h"
#include "core/log_source.h"

#include <backtrace.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "core/memory_management.h"

namespace core {
namespace {

KESTRO_LOG_SOURCE(kSourceFile);

// ---- The tracer's shared state ----

// Serialises every walk and symbol lookup. Created during static initialisation and never
// destroyed, so that records logged by static destructors can still take it.
std::recursive_mutex& tracerMutex() {
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}
[[maybe_unused]] std::recursive_mutex& g_tracerMutexAtStart = tracerMutex();

StackTracer* g_tracer = nullptr;                      // under tracerMutex()
std::atomic<backtrace_state*> g_symbolTables{nullptr};  // libbacktrace keeps it for the process' life

void destroyTracerAtExit() {
    std::lock_guard<std::recursive_mutex> lock(tracerMutex());
    delete g_tracer;
    g_tracer = nullptr;
}
[[maybe_unused]] const int g_tracerExitHandler = std::atexit(destroyTracerAtExit);

// The processor context of the fault being reported, and the thread it happened on. Only that
// thread walks it: a record of another thread meanwhile traces its own stack.
std::atomic<const ucontext_t*> g_faultContext{nullptr};
std::atomic<pid_t> g_faultingThread{0};

pid_t currentThread() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// The first frames of a trace belong to the logger and the fault handler; room for them on top
// of the frames that are written.
constexpr int kCaptureFrames = static_cast<int>(StackTracer::kMaximumFrames) + 128;
constexpr size_t kNameCapacity = 512;  // symbol names are cut after 511 bytes
constexpr size_t kFileCapacity = 4096;

uintptr_t contextProgramCounter(const ucontext_t* context) {
#if defined(__x86_64__)
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(context->uc_mcontext.pc);
#else
    (void)context;
    return 0;
#endif
}

uintptr_t contextStackPointer(const ucontext_t* context) {
#if defined(__x86_64__)
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(context->uc_mcontext.sp);
#else
    (void)context;
    return 0;
#endif
}

void copyBounded(char* target, size_t capacity, const char* text) {
    std::strncpy(target, text, capacity - 1);
    target[capacity - 1] = 0;
}

// The program counters of a walk. `exact` is set for a frame interrupted by a signal, whose
// counter is the faulting instruction itself; every other counter is a return address.
struct Walk {
    uintptr_t pc[kCaptureFrames];
    bool exact[kCaptureFrames];
    int count = 0;
};

_Unwind_Reason_Code collectFrame(_Unwind_Context* frame, void* data) {
    auto* walk = static_cast<Walk*>(data);
    if (walk->count >= kCaptureFrames) return _URC_END_OF_STACK;
    int beforeInstruction = 0;
    const uintptr_t pc = _Unwind_GetIPInfo(frame, &beforeInstruction);
    if (pc == 0) return _URC_END_OF_STACK;
    walk->pc[walk->count] = pc;
    walk->exact[walk->count] = beforeInstruction != 0;
    ++walk->count;
    return _URC_NO_REASON;
}

// What the symbol and line tables say about one program counter. Fixed storage only: frames are
// also written from the fault handler, where the heap may be unusable.
struct FrameInfo {
    bool hasSymbol = false;
    uintptr_t symbolAddress = 0;
    char symbol[kNameCapacity] = {};
    bool hasLine = false;
    uint64_t line = 0;
    char file[kFileCapacity] = {};
};

void ignoreTableError(void*, const char*, int) {}

void takeSymbol(void* data, uintptr_t, const char* name, uintptr_t address, uintptr_t) {
    auto* frame = static_cast<FrameInfo*>(data);
    if (name == nullptr || address == 0) return;
    frame->hasSymbol = true;
    frame->symbolAddress = address;
    copyBounded(frame->symbol, sizeof frame->symbol, name);
}

int takeLine(void* data, uintptr_t, const char* file, int line, const char*) {
    auto* frame = static_cast<FrameInfo*>(data);
    if (file == nullptr || line <= 0) return 0;  // try the next (inlining) record
    frame->hasLine = true;
    frame->line = static_cast<uint64_t>(line);
    copyBounded(frame->file, sizeof frame->file, file);
    return 1;
}

void lookUp(uintptr_t pc, FrameInfo& frame) {
    if (backtrace_state* tables = g_symbolTables.load(std::memory_order_acquire)) {
        backtrace_syminfo(tables, pc, takeSymbol, ignoreTableError, &frame);
        backtrace_pcinfo(tables, pc, takeLine, ignoreTableError, &frame);
    }
    if (!frame.hasSymbol) {
        // The dynamic symbol table still names exported functions of modules without a symbol
        // table of their own; a symbol counts only inside a loaded module.
        Dl_info module{};
        if (::dladdr(reinterpret_cast<void*>(pc), &module) != 0 && module.dli_fbase != nullptr &&
            module.dli_sname != nullptr && module.dli_saddr != nullptr) {
            frame.hasSymbol = true;
            frame.symbolAddress = reinterpret_cast<uintptr_t>(module.dli_saddr);
            copyBounded(frame.symbol, sizeof frame.symbol, module.dli_sname);
        }
    }
}

// ---- Reading the symbol and line tables ----

// Reading the tables of every loaded module (the C library's compressed debug files among them,
// when installed) takes a good part of a second, so it stays off the way to the first answer: a
// thread reads them after start-up, and a trace outside a fault handler that comes earlier waits
// for that thread. A fault handler neither waits nor reads files: until the tables are ready its
// frames name the module and the offset in it.

// Who reads the tables: nobody yet (kNoReader), done (kTablesReady), or the id of the process
// whose thread is reading them. A child forked meanwhile lacks that thread, and the thread may
// have held the dynamic loader's lock at the fork (libbacktrace reads inside dl_iterate_phdr),
// so such a child never reads nor waits: its traces show modules and offsets.
constexpr int32_t kNoReader = 0;
constexpr int32_t kTablesReady = -1;
std::atomic<int32_t> g_tableReader{kNoReader};

bool tablesReady() { return g_tableReader.load(std::memory_order_acquire) == kTablesReady; }

void readTables() {
    // libbacktrace reads every module's tables on its first lookup; any address will do.
    auto frame = std::make_unique<FrameInfo>();
    lookUp(reinterpret_cast<uintptr_t>(&readTables), *frame);
    g_tableReader.store(kTablesReady, std::memory_order_release);
    g_tableReader.notify_all();
}

// Reads the tables, or waits while this process' reading thread does; false in a child forked
// while they were being read. Never called with the tracer's mutex held, so that a fault
// meanwhile is reported without waiting for the tables.
bool loadTables() {
    const auto self = static_cast<int32_t>(::getpid());
    for (;;) {
        int32_t reader = g_tableReader.load(std::memory_order_acquire);
        if (reader == kTablesReady) return true;
        if (reader == self) {
            g_tableReader.wait(self, std::memory_order_acquire);
        } else if (reader != kNoReader) {
            return false;
        } else if (g_tableReader.compare_exchange_weak(reader, self, std::memory_order_acq_rel)) {
            readTables();
            return true;
        }
    }
}

// The reading thread steps back behind the threads that answer the editor (Linux keeps a nice
// value per thread; raising it needs no privilege).
constexpr int kReaderNiceStep = 10;
constexpr int kLowestPriority = 19;

void startReadingTables() {
    int32_t idle = kNoReader;
    if (!g_tableReader.compare_exchange_strong(idle, static_cast<int32_t>(::getpid()), std::memory_order_acq_rel)) {
        return;
    }
    try {
        // Detached: the process never waits for it at exit. It touches nothing that exit-time
        // handlers or static destructors take down, only libbacktrace's state and the atomic above.
        std::thread([] {
            const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
            errno = 0;
            const int current = ::getpriority(PRIO_PROCESS, thread);
            if (errno == 0) ::setpriority(PRIO_PROCESS, thread, std::min(current + kReaderNiceStep, kLowestPriority));
            readTables();
        }).detach();
    } catch (const std::system_error&) {
        // No thread: the first trace reads the tables.
        g_tableReader.store(kNoReader, std::memory_order_release);
        g_tableReader.notify_all();
    }
}

// ---- The loaded modules, for traces without tables ----

// Address ranges and paths of the modules loaded when the tracer was made, copied into fixed
// storage once, so that a fault handler finds a frame's module without a lock or the heap.
// Modules loaded later show as bare addresses.
struct Module {
    uintptr_t start = 0;
    uintptr_t end = 0;
    uintptr_t base = 0;  // the load bias: an address minus it is the address in the file
    char path[256] = {};
};

constexpr size_t kMaximumModules = 256;
Module g_modules[kMaximumModules];
std::atomic<size_t> g_moduleCount{0};  // set once, after the table is filled

int takeModule(dl_phdr_info* info, size_t, void* data) {
    auto& count = *static_cast<size_t*>(data);
    if (count >= kMaximumModules) return 1;
    Module& module = g_modules[count];
    module.start = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        module.start = std::min(module.start, start);
        module.end = std::max(module.end, start + segment.p_memsz);
    }
    if (module.start >= module.end) return 0;
    module.base = info->dlpi_addr;
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != 0) {
        copyBounded(module.path, sizeof module.path, info->dlpi_name);
    } else {
        // The executable has no name in the list.
        const ssize_t n = ::readlink("/proc/self/exe", module.path, sizeof module.path - 1);
        module.path[n > 0 ? n : 0] = 0;
    }
    ++count;
    return 0;
}

void recordModules() {
    if (g_moduleCount.load(std::memory_order_acquire) != 0) return;
    size_t count = 0;
    ::dl_iterate_phdr(takeModule, &count);
    g_moduleCount.store(count, std::memory_order_release);
}

const Module* moduleOf(uintptr_t pc) {
    const size_t count = g_moduleCount.load(std::memory_order_acquire);
    for (size_t i = 0; i < count; ++i) {
        if (pc >= g_modules[i].start && pc < g_modules[i].end) return &g_modules[i];
    }
    return nullptr;
}

// ---- Writing a trace ----

// Writes the frames of one trace; holds the tracer's mutex for its whole life.
class FrameWriter {
public:
    FrameWriter(Log::LineBuffer& buffer, bool inSignal)
        : m_lock(tracerMutex()), m_buffer(buffer), m_inSignal(inSignal) {}

    bool full() const { return m_frames >= StackTracer::kMaximumFrames; }

    // A return address may already belong to the next source line or, after a call that never
    // returns, to the next function: it is looked up at the call instruction before it.
    void write(uintptr_t pc, bool exact) {
        if (m_frames > 0) m_buffer.append("\n", 1);
        ++m_frames;
        if (!tablesReady()) {
            // A fault handler, or a child forked while the tables were being read.
            writeAddress(pc);
            return;
        }
        FrameInfo frame;
        lookUp(exact ? pc : pc - 1, frame);
        if (frame.hasSymbol) {
            const char* name = frame.symbol;
            if (!m_inSignal) {
                // Demangling allocates; a fault may have left the heap unusable, so the names of
                // a fault's trace stay as stored.
                static std::string readable;
                readable = demangle(frame.symbol);
                name = readable.c_str();
            }
            m_buffer.appendFormatted("%s + 0x%llx", name, static_cast<unsigned long long>(pc - frame.symbolAddress));
        }
        if (frame.hasLine) {
            if (frame.hasSymbol) m_buffer.append(" ", 1);
            m_buffer.appendFormatted("@ %s:%llu", frame.file, static_cast<unsigned long long>(frame.line));
        } else if (!frame.hasSymbol) {
            m_buffer.appendFormatted("?? @ 0x%llx", static_cast<unsigned long long>(pc));
        }
    }

private:
    void writeAddress(uintptr_t pc) {
        m_buffer.appendFormatted("?? @ 0x%llx", static_cast<unsigned long long>(pc));
        if (const Module* module = moduleOf(pc)) {
            m_buffer.appendFormatted(" (%s + 0x%llx)", module->path,
                                     static_cast<unsigned long long>(pc - module->base));
        }
    }

    std::lock_guard<std::recursive_mutex> m_lock;
    Log::LineBuffer& m_buffer;
    uint64_t m_frames = 0;
    bool m_inSignal;
};

// ---- Fault descriptions ----

struct FaultText {
    int signalNumber;
    int code;
    const char* text;
};

constexpr const char* kAccessViolation =
    "The thread tried to read from or write to a virtual address for which it does not have the appropriate "
    "access. Most likely it is a null-dereference.";
constexpr const char* kStackOverflow = "The thread used up its stack.";
constexpr const char* kIllegalInstruction = "The thread tried to execute an invalid instruction.";
constexpr const char* kUnknownFault = "Structured exception";

// The kernel's reasons for each fault signal, with the description of the matching fault.
constexpr FaultText kFaultTexts[] = {
    {SIGSEGV, SEGV_MAPERR, kAccessViolation},
    {SIGSEGV, SEGV_ACCERR, kAccessViolation},
    {SIGBUS, BUS_ADRALN,
     "The thread tried to read or write data that is misaligned on hardware that does not provide alignment."},
    {SIGBUS, BUS_ADRERR,
     "The thread tried to access a page that was not present, and the system was unable to load the page."},
    {SIGBUS, BUS_OBJERR,
     "The thread tried to access a page that was not present, and the system was unable to load the page."},
    {SIGILL, ILL_ILLOPC, kIllegalInstruction},
    {SIGILL, ILL_ILLOPN, kIllegalInstruction},
    {SIGILL, ILL_ILLADR, kIllegalInstruction},
    {SIGILL, ILL_ILLTRP, kIllegalInstruction},
    {SIGILL, ILL_COPROC, kIllegalInstruction},
    {SIGILL, ILL_PRVOPC,
     "The thread tried to execute an instruction whose operation is not allowed in the current machine mode."},
    {SIGILL, ILL_PRVREG,
     "The thread tried to execute an instruction whose operation is not allowed in the current machine mode."},
    {SIGILL, ILL_BADSTK, kStackOverflow},
    {SIGFPE, FPE_INTDIV, "The thread tried to divide an integer value by an integer divisor of zero."},
    {SIGFPE, FPE_INTOVF,
     "The result of an integer operation caused a carry out of the most significant bit of the result."},
    {SIGFPE, FPE_FLTDIV, "The thread tried to divide a floating-point value by a floating-point divisor of zero."},
    {SIGFPE, FPE_FLTOVF,
     "The exponent of a floating-point operation is greater than the magnitude allowed by the corresponding type."},
    {SIGFPE, FPE_FLTUND,
     "The exponent of a floating-point operation is less than the magnitude allowed by the corresponding type."},
    {SIGFPE, FPE_FLTRES,
     "The result of a floating-point operation cannot be represented exactly as a decimal fraction."},
    {SIGFPE, FPE_FLTINV, "Invalid floating-point operation."},
    {SIGFPE, FPE_FLTSUB,
     "The thread tried to access an array element that is out of bounds and the underlying hardware supports "
     "bounds checking."},
};

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// A fault address this close to the stack pointer is the guard page below the thread's stack.
constexpr uintptr_t kStackGuardReach = 64 * 1024;

bool hitStackEnd(const siginfo_t* info, const ucontext_t* context) {
    if (info == nullptr || context == nullptr) return false;
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    const uintptr_t stackPointer = contextStackPointer(context);
    if (stackPointer == 0) return false;
    return address + kStackGuardReach >= stackPointer && address <= stackPointer + kStackGuardReach;
}

void writeRaw(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

void onFaultSignal(int signalNumber, siginfo_t* info, void* context) { handleFatalFault(signalNumber, info, context); }

// ---- The per-thread fault stack ----

// Enough for the logger, the sinks and the symbol lookups of the fault's record.
constexpr size_t kFaultStackSize = 512 * 1024;

class FaultStack {
public:
    ~FaultStack() {
        if (m_memory == nullptr) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        ::munmap(m_memory, m_size);
    }

    void install() {
        if (m_memory != nullptr) return;
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        const size_t size = kFaultStackSize + page;
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED) {
            reportSystemError(Log::WARNING, static_cast<uint32_t>(errno),
                              SourceInfo(kSourceFile, __LINE__, "core::installStructuredExceptionTranslator"), "mmap");
            return;
        }
        // The lowest page stays inaccessible, so that running off the end of this stack faults
        // instead of writing over a neighbour.
        ::mprotect(memory, page, PROT_NONE);
        stack_t stack{};
        stack.ss_sp = static_cast<char*>(memory) + page;
        stack.ss_size = kFaultStackSize;
        if (::sigaltstack(&stack, nullptr) != 0) {
            const int error = errno;
            ::munmap(memory, size);
            reportSystemError(Log::WARNING, static_cast<uint32_t>(error),
                              SourceInfo(kSourceFile, __LINE__, "core::installStructuredExceptionTranslator"),
                              "sigaltstack");
            return;
        }
        m_memory = memory;
        m_size = size;
    }

private:
    void* m_memory = nullptr;
    size_t m_size = 0;
};

thread_local FaultStack t_faultStack;

// ---- Termination signals ----

struct ConsoleEvent {
    int signalNumber;
    const char* message;
};

// Interrupt from the keyboard, quit from the keyboard, the terminal going away, and the request
// to terminate that the system sends at shutdown.
constexpr ConsoleEvent kConsoleEvents[] = {
    {SIGINT, "Control-C signal."},
    {SIGQUIT, "Control-Break signal."},
    {SIGHUP, "Close signal."},
    {SIGTERM, "Shutdown signal."},
};

// The handler only passes the signal number on; the watcher thread hands it to the program's
// receiver, or logs and exits, outside signal context.
int g_consolePipe[2] = {-1, -1};

// The receiver of the termination signals while one is installed. The watcher calls it under
// the lock, so that whoever takes it away knows that no call of it runs any more. Never
// destroyed: the watcher outlives every static destructor.
struct ConsoleStop {
    std::mutex mutex;
    ConsoleStopReceiver receiver = nullptr;
};
ConsoleStop& consoleStop() {
    static auto* stop = new ConsoleStop;
    return *stop;
}
[[maybe_unused]] ConsoleStop& g_consoleStopAtStart = consoleStop();

const ConsoleEvent* consoleEvent(uint32_t signalNumber) {
    for (const ConsoleEvent& event : kConsoleEvents) {
        if (static_cast<uint32_t>(event.signalNumber) == signalNumber) return &event;
    }
    return nullptr;
}

void onConsoleSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char event = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_consolePipe[1], &event, 1);
    errno = savedErrno;
}

void watchConsoleSignals() {
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
    for (;;) {
        unsigned char event = 0;
        const ssize_t n = ::read(g_consolePipe[0], &event, 1);
        if (n == 1) {
            HandleConsoleCtrl(event);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

bool installHandler(int signalNumber, struct sigaction& action) {
    if (::sigaction(signalNumber, &action, nullptr) == 0) return true;
    reportSystemError(Log::WARNING, static_cast<uint32_t>(errno),
                      SourceInfo(kSourceFile, __LINE__, "core::installFatalHandlers"), "sigaction");
    return false;
}

void installConsoleHandlers() {
    if (::pipe2(g_consolePipe, O_CLOEXEC) != 0) {
        reportSystemError(Log::WARNING, static_cast<uint32_t>(errno),
                          SourceInfo(kSourceFile, __LINE__, "core::installFatalHandlers"), "pipe2");
        return;
    }
    // A burst of signals must never block the handler.
    ::fcntl(g_consolePipe[1], F_SETFL, ::fcntl(g_consolePipe[1], F_GETFL) | O_NONBLOCK);
    try {
        std::thread(watchConsoleSignals).detach();
    } catch (const std::system_error& error) {
        reportSystemError(Log::WARNING, static_cast<uint32_t>(error.code().value()),
                          SourceInfo(kSourceFile, __LINE__, "core::installFatalHandlers"), "pthread_create");
        return;
    }
    struct sigaction action{};
    action.sa_handler = onConsoleSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const ConsoleEvent& event : kConsoleEvents) installHandler(event.signalNumber, action);
}

}  // namespace

// ---- StackTracer ----

StackTracer::StackTracer() {
    const char* failedCall = nullptr;
    int error = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(tracerMutex());
        // A first walk sets the unwinder up, which must not happen for the first time inside a
        // fault handler.
        auto walk = std::make_unique<Walk>();
        _Unwind_Backtrace(collectFrame, walk.get());
        if (walk->count <= 0) {
            failedCall = "_Unwind_Backtrace";
            error = errno;
        } else if (g_symbolTables.load() == nullptr) {
            // Only the state: the tables themselves are read on the first lookup.
            backtrace_state* tables = backtrace_create_state(
                nullptr, 1, [](void* data, const char*, int errnum) { *static_cast<int*>(data) = errnum; }, &error);
            if (tables == nullptr) {
                failedCall = "backtrace_create_state";
                if (error <= 0) error = errno;
            }
            g_symbolTables.store(tables, std::memory_order_release);
        }
        recordModules();
        m_initialised = failedCall == nullptr;
    }
    // Outside the tracer's mutex: the logger's lock comes first wherever both are taken.
    if (failedCall != nullptr) {
        reportSystemError(Log::WARNING, static_cast<uint32_t>(error),
                          SourceInfo(kSourceFile, __LINE__, "core::StackTracer::StackTracer"), failedCall);
    }
}

StackTracer::~StackTracer() = default;

namespace {

// The processor context of the fault that this thread is reporting, or null.
const ucontext_t* faultContextOfThisThread() {
    if (g_faultingThread.load() != currentThread()) return nullptr;
    return g_faultContext.load();
}

}  // namespace

void StackTracer::appendStack(Log::LineBuffer& buffer) {
    const ucontext_t* context = faultContextOfThisThread();
    if (context == nullptr && m_initialised) loadTables();
    FrameWriter writer(buffer, context != nullptr);
    if (!m_initialised) return;

    Walk walk;
    _Unwind_Backtrace(collectFrame, &walk);
    int first = 0;
    if (context != nullptr) {
        // The unwinder passes through the signal frame into the faulting code: the trace of the
        // fault starts at the frame of the faulting instruction.
        const uintptr_t faultPc = contextProgramCounter(context);
        for (int i = 0; i < walk.count; ++i) {
            if (walk.exact[i] && walk.pc[i] == faultPc) {
                first = i;
                break;
            }
        }
    }
    for (int i = first; i < walk.count && !writer.full(); ++i) writer.write(walk.pc[i], walk.exact[i]);
}

void StackTracer::appendCurrent(Log::LineBuffer& buffer) {
    // Before the tracer's mutex, which a fault handler takes: it must not wait for the tables.
    if (faultContextOfThisThread() == nullptr && g_symbolTables.load() != nullptr) loadTables();
    std::lock_guard<std::recursive_mutex> lock(tracerMutex());
    if (g_tracer != nullptr) g_tracer->appendStack(buffer);
}

bool StackTracer::loadSymbolTables() { return g_symbolTables.load() != nullptr && loadTables(); }

bool StackTracer::symbolTablesReady() { return g_symbolTables.load() != nullptr && tablesReady(); }

void StackTracer::readSymbolTablesInBackground() {
    if (g_symbolTables.load() != nullptr) startReadingTables();
}

void createStackTracer(SymbolTables when) {
    auto* fresh = new StackTracer();
    StackTracer* old = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(tracerMutex());
        old = g_tracer;
        g_tracer = fresh;
    }
    delete old;
    if (when == SymbolTables::InBackground) StackTracer::readSymbolTablesInBackground();
    Log::setStackTracer(&StackTracer::appendCurrent);
}

// ---- Installation ----

void installFatalHandlers(SymbolTables when) {
    static std::once_flag once;
    std::call_once(once, [when] {
        createStackTracer(when);
        struct sigaction action{};
        action.sa_sigaction = onFaultSignal;
        // On the thread's fault stack, so that an exhausted stack can still be reported; not
        // deferred, so that a fault inside the handler reaches it again and ends the process.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (int signalNumber : kFaultSignals) installHandler(signalNumber, action);
        installConsoleHandlers();
    });
    installStructuredExceptionTranslator();
}

void installStructuredExceptionTranslator() { t_faultStack.install(); }

// ---- Faults ----

const char* faultDescription(int signalNumber, int code, bool stackExhausted) {
    // Codes of SI_USER and below are signals sent by a process (kill, raise), not faults.
    if (code <= SI_USER) return kUnknownFault;
    if (stackExhausted && signalNumber == SIGSEGV) return kStackOverflow;
    for (const FaultText& fault : kFaultTexts) {
        if (fault.signalNumber == signalNumber && fault.code == code) return fault.text;
    }
    return kUnknownFault;
}

void handleFatalFault(int signalNumber, void* infoPointer, void* contextPointer) {
    const auto* info = static_cast<const siginfo_t*>(infoPointer);
    const auto* context = static_cast<const ucontext_t*>(contextPointer);
    const int code = info != nullptr ? info->si_code : SI_USER;
    const char* text = faultDescription(signalNumber, code, hitStackEnd(info, context));

    const pid_t self = currentThread();
    pid_t reporting = 0;
    if (!g_faultingThread.compare_exchange_strong(reporting, self)) {
        if (reporting == self) {
            // A fault while this thread reports one: the logger cannot be trusted any more.
            writeRaw(text);
            writeRaw("\n");
            ::_exit(5);
        }
        // Another thread is reporting its fault and ends the process when done.
        for (;;) ::pause();
    }

    g_faultContext.store(context);
    if (Log* logger = Log::instancePointer()) {
        logger->setSignalContext(context);
        logMessage(Log::ENGINE, Log::CRITICAL, SourceInfo(kSourceFile, __LINE__, "core::handleFatalFault"),
                   SourceInfo(), text, false);
    } else {
        writeRaw(text);
        writeRaw("\n");
    }
    // The CRITICAL record normally ends the process itself.
    ::_exit(5);
}

// ---- Termination signals ----

bool HandleConsoleCtrl(uint32_t signalNumber) {
    if (consoleEvent(signalNumber) == nullptr) return false;
    {
        ConsoleStop& stop = consoleStop();
        std::lock_guard<std::mutex> lock(stop.mutex);
        if (stop.receiver != nullptr) {
            stop.receiver(signalNumber);
            return true;
        }
    }
    logConsoleSignal(signalNumber);
    // Other threads may still use what the exit-time handlers and static destructors would free
    // (the main thread, the pool's threads): the process ends here without them. Every log
    // output has its lines, each written through at once.
    std::_Exit(5);
}

bool logConsoleSignal(uint32_t signalNumber) {
    const ConsoleEvent* event = consoleEvent(signalNumber);
    if (event == nullptr) return false;
    logMessage(Log::ENGINE, Log::WARNING, SourceInfo(kSourceFile, __LINE__, "core::HandleConsoleCtrl"), SourceInfo(),
               event->message, false);
    return true;
}

void setConsoleStopReceiver(ConsoleStopReceiver receiver) {
    ConsoleStop& stop = consoleStop();
    std::lock_guard<std::mutex> lock(stop.mutex);
    stop.receiver = receiver;
}

void showFatalMessageBox(const Log::LineBuffer&) {}

// ---- System errors ----

void reportSystemError(uint32_t level, uint32_t errorCode, const SourceInfo& engine, const char* callName) {
    const String text = systemErrorText(errorCode);
    Log::logFormatted(Log::ENGINE, level, engine, SourceInfo(),
                      String("%1 failed with error %2: %3").arg(callName).arg(errorCode).arg(text), false);
}

String systemErrorText(uint32_t errorCode) {
    const int error = static_cast<int>(errorCode);
    // The C library makes up "Unknown error N" for numbers it has no text for; those have no name.
    if (::strerrorname_np(error) == nullptr) return String("Error %1").arg(errorCode).toString();
    char buffer[1024] = {};
    std::string text = ::strerror_r(error, buffer, sizeof buffer);
    while (!text.empty() && std::strchr("\r\n\t ", text.back()) != nullptr) text.pop_back();
    return String(std::move(text));
}

}  // namespace core
