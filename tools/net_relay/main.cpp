// net_relay: puts a delaying, lossy link between the game's clients and a server, to play a
// match as it would go across the internet while every process runs on this machine.
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "tools/net_relay/udp_relay.hpp"

namespace {

// The one thing the signal handler and the main loop share; volatile sig_atomic_t is the type a
// handler may write while the loop reads it.
volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) {
    g_stop = 1;
}

void InstallStopSignals() {
    struct sigaction action {};
    // The same handler serves SIGINT and SIGTERM, so Ctrl+C and a plain kill both end the loop in
    // main and still print the counts.
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the relay's wait returns at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void PrintCounters(const char* direction, const hexfall::net_relay::PathCounters& c) {
    std::cout << "net_relay: " << direction << ": " << c.offered << " in, " << c.lost << " lost, "
              << c.overflowed << " overflowed, " << c.released << " out";
    // Delays are added up when a datagram is accepted, so the mean divides by the accepted ones,
    // including those still waiting, and not by the released: 100 in, 2 lost and 1 overflowed give
    // 97.
    const std::uint64_t delayed = c.offered - c.lost - c.overflowed;
    // With nothing accepted there is no mean to divide out, and shortestDelay still holds its
    // starting maximum.
    if (delayed > 0) {
        const auto ms = [](std::chrono::microseconds us) {
            return static_cast<double>(us.count()) / 1000.0;
        };
        char text[96];
        std::snprintf(text, sizeof text,
                      "; delay %.1f / %.1f / %.1f ms (shortest / mean / longest)",
                      ms(c.shortestDelay), ms(c.totalDelay) / static_cast<double>(delayed),
                      ms(c.longestDelay));
        std::cout << text;
    }
    std::cout << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace hexfall::net_relay;
    CLI::App cli{"A UDP relay that delays and loses datagrams between clients and a server."};
    std::string listenAddress = "127.0.0.1";
    std::uint16_t port = 0;
    std::string upstreamHost = "127.0.0.1";
    std::uint16_t upstreamPort = 0;
    double delayMs = 50.0;
    double jitterMs = 10.0;
    double lossPercent = 2.0;
    bool reorder = false;
    RelaySettings settings;
    cli.add_option("--listen", listenAddress, "address the clients send to")->capture_default_str();
    cli.add_option("--port", port, "port the clients send to (0: any free one)")
        ->capture_default_str();
    cli.add_option("--upstream-host", upstreamHost, "the server's address")->capture_default_str();
    cli.add_option("--upstream-port", upstreamPort, "the server's port")->required();
    cli.add_option("--delay-ms", delayMs, "mean one-way delay, each direction")
        ->check(CLI::Range(0.0, 10'000.0))
        ->capture_default_str();
    // Jitter is checked on its own here, not against the delay; LossyPath cuts it down to the
    // delay if it is larger.
    cli.add_option("--jitter-ms", jitterMs, "each datagram's delay is delay +- this, uniformly")
        ->check(CLI::Range(0.0, 10'000.0))
        ->capture_default_str();
    cli.add_option("--loss-percent", lossPercent, "chance that a datagram is lost, each direction")
        ->check(CLI::Range(0.0, 100.0))
        ->capture_default_str();
    cli.add_flag("--reorder", reorder,
                 "let jitter reorder datagrams (by default a datagram never overtakes an earlier "
                 "one of the same client and direction)");
    cli.add_option("--seed", settings.seed, "seeds the losses and delays")->capture_default_str();
    cli.add_option("--queue", settings.link.capacity, "datagrams one direction may hold")
        ->check(CLI::Range(1, 1'000'000))
        ->capture_default_str();
    cli.add_option("--max-clients", settings.maxClients, "client addresses served at once")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    // On a bad option, and also for --help, this macro prints the message and returns from main.
    CLI11_PARSE(cli, argc, argv);

    // Converts before truncating, so fractions of a millisecond survive: 12.5 ms becomes 12,500
    // microseconds.
    const auto micros = [](double ms) {
        return std::chrono::microseconds{static_cast<std::int64_t>(ms * 1000.0)};
    };
    settings.link.delay = micros(delayMs);
    settings.link.jitter = micros(jitterMs);
    // The option is a percentage but the link wants a chance from 0 to 1, so 2 becomes 0.02.
    settings.link.loss = lossPercent / 100.0;
    settings.link.keepOrder = !reorder;

    std::string why;
    auto relay = UdpRelay::Open(settings, listenAddress, port, upstreamHost, upstreamPort, why);
    if (!relay) {
        std::cerr << "net_relay: " << why << "\n";
        return 1;
    }
    // Installed before the port is printed, so a script that reads the line and signals straight
    // away still gets the summary.
    InstallStopSignals();
    // The first line, at once: scripts wait for it to learn the port.
    std::cout << "net_relay: listening on port " << relay->Port() << std::endl;
    // The flag is looked at only between pumps, so the length passed to Pump matters for how soon
    // a signal that lands just before the wait is noticed.
    while (!g_stop)
        relay->Pump(std::chrono::milliseconds{100});
    // Reached only after a stop signal. Datagrams still waiting are counted as in but not as out,
    // so the printed figures need not add up.
    const RelayCounters counters = relay->Counters();
    std::cout << "net_relay: " << relay->Clients() << " clients, " << counters.refusedClients
              << " datagrams of further clients refused\n";
    PrintCounters("to the server", counters.toServer);
    PrintCounters("to the clients", counters.toClients);
    return 0;
}
