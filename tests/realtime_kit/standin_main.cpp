// The RealtimeKit stand-in as a program, for measuring by hand how the
// program plays as an ordinary user on a desktop that grants real-time
// scheduling: started as root, it starts a private bus in FOLDER, prints
// "DBUS_SYSTEM_BUS_ADDRESS=<address>" once the service answers there, then
// one line per request, and serves until it is ended (SIGTERM, SIGINT).
//
// usage: realtime_kit_standin FOLDER [--max-priority N] [--rttime-max USEC] [--refuse] [--no-apply]
#include "realtime_kit/private_bus.h"
#include "realtime_kit/realtime_kit_service.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [--max-priority N] [--rttime-max USEC] [--refuse] [--no-apply]\n",
                     argv[0]);
        return 2;
    }
    zl::testing::RealtimeKitRules rules;
    rules.apply = true;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--max-priority") == 0 && i + 1 < argc) rules.maxRealtimePriority = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--rttime-max") == 0 && i + 1 < argc) rules.rttimeUsecMax = std::atoll(argv[++i]);
        else if (std::strcmp(argv[i], "--refuse") == 0) rules.refuseAll = true;
        else if (std::strcmp(argv[i], "--no-apply") == 0) rules.apply = false;
    }
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);  // before any thread starts

    zl::testing::PrivateBus bus(argv[1]);
    if (bus.Address().empty()) {
        std::fprintf(stderr, "no private bus: %s\n", bus.Error().c_str());
        return 1;
    }
    zl::testing::RealtimeKitService service(bus.Address(), rules);
    if (!service.Error().empty()) {
        std::fprintf(stderr, "no service: %s\n", service.Error().c_str());
        return 1;
    }
    service.OnRequest([](const zl::testing::RealtimeKitRequest& r) {
        std::printf("%s process %llu thread %llu priority %d: %s\n", r.method.c_str(),
                    static_cast<unsigned long long>(r.process), static_cast<unsigned long long>(r.thread),
                    r.priority, r.error.empty() ? "granted" : r.error.c_str());
        std::fflush(stdout);
    });
    std::printf("DBUS_SYSTEM_BUS_ADDRESS=%s\n", bus.Address().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&ending, &signal);
    return 0;
}
