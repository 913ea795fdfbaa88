#include "tools/net_trace/trace.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace hexfall::net_trace {

namespace {

bool ReadFrame(const nlohmann::json& line, TraceFrame& frame) {
    const auto number = [&](const char* key, double& out) {
        const auto it = line.find(key);
        if (it == line.end() || !it->is_number())
            return false;
        out = it->get<double>();
        return true;
    };
    double own = 0.0;
    if (!number("wall", frame.wall) || !number("step", frame.step) || !number("own", own) ||
        !number("steer", frame.steer) || !number("ownYaw", frame.ownYaw))
        return false;
    frame.own = static_cast<int>(own);
    const auto cars = line.find("cars");
    if (cars == line.end() || !cars->is_array())
        return false;
    for (const nlohmann::json& car : *cars) {
        if (!car.is_array() || car.size() != 4)
            return false;
        for (const nlohmann::json& value : car)
            if (!value.is_number())
                return false;
        frame.cars.push_back(CarSeen{car[0].get<int>(), car[1].get<double>(), car[2].get<double>(),
                                     car[3].get<double>()});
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
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) {
            ++trace.unreadLines;
            continue;
        }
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
