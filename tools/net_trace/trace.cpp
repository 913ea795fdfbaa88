/*
 * Parses a trace line by line into round trips and frames. ReadTrace picks the kind of each line,
 * and ReadFrame accepts a frame only when all its fields pass, so one bad car entry rejects the
 * whole line. Rejected lines only raise unreadLines, and reading goes on.
 */
#include "tools/net_trace/trace.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace hexfall::net_trace {

namespace {

// Seats are small whole numbers; anything else is not a seat (and would not fit an int).
bool ReadSeat(const nlohmann::json& value, int& seat) {
    // The 64-bit read comes before the range check so that a large value is not first cut down to
    // an int that looks valid.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        value.get<std::int64_t>() > 1000)
        return false;
    seat = value.get<int>();
    return true;
}

bool ReadFrame(const nlohmann::json& line, TraceFrame& frame) {
    const auto number = [&](const char* key, double& out) {
        const auto it = line.find(key);
        if (it == line.end() || !it->is_number())
            return false;
        out = it->get<double>();
        return true;
    };
    const auto own = line.find("own");
    if (own == line.end() || !ReadSeat(*own, frame.own) || !number("wall", frame.wall) ||
        !number("step", frame.step) || !number("steer", frame.steer) ||
        !number("ownYaw", frame.ownYaw))
        return false;
    const auto cars = line.find("cars");
    if (cars == line.end() || !cars->is_array())
        return false;
    for (const nlohmann::json& car : *cars) {
        CarSeen seen;
        if (!car.is_array() || car.size() != 4 || !ReadSeat(car[0], seen.seat))
            return false;
        for (std::size_t i = 1; i < 4; ++i)
            if (!car[i].is_number())
                return false;
        seen.x = car[1].get<double>();
        seen.y = car[2].get<double>();
        seen.z = car[3].get<double>();
        frame.cars.push_back(seen);
    }
    return true;
}

}  // namespace

Trace ReadTrace(std::istream& in) {
    Trace trace;
    std::string text;
    while (std::getline(in, text)) {
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // With exceptions off, broken JSON yields a discarded value, which is not an object and so
        // is counted below.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) {
            ++trace.unreadLines;
            continue;
        }
        // Tested before the frame fields: a line with a numeric rtt is a round trip whatever else
        // it holds.
        if (const auto rtt = line.find("rtt"); rtt != line.end() && rtt->is_number()) {
            trace.roundTripsMs.push_back(rtt->get<double>());
            continue;
        }
        TraceFrame frame;
        if (ReadFrame(line, frame))
            trace.frames.push_back(std::move(frame));
        else
            ++trace.unreadLines;
    }
    return trace;
}

}  // namespace hexfall::net_trace
