// net_trace_report FIRST SECOND: the lossy-link figures of two clients' --net-trace files of
// one match (scripts/net-lossy-match runs the match and then this).
#include <fstream>
#include <iostream>

#include "tools/net_trace/trace_report.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: net_trace_report FIRST_TRACE SECOND_TRACE\n";
        return 2;
    }
    hexfall::net_trace::Trace traces[2];
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(argv[i + 1]);
        if (!in) {
            std::cerr << "net_trace_report: cannot read " << argv[i + 1] << "\n";
            return 1;
        }
        traces[i] = hexfall::net_trace::ReadTrace(in);
        if (traces[i].frames.empty()) {
            std::cerr << "net_trace_report: no frames in " << argv[i + 1] << "\n";
            return 1;
        }
    }
    std::cout << hexfall::net_trace::TraceReport(traces[0], traces[1]);
    return 0;
}
