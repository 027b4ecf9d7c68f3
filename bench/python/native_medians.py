"""The median real time of each benchmark of a Google Benchmark program, the
native figures the Python benchmarks set their own beside."""

import json
import subprocess


def native_medians(program, field="real_time"):
    """{run name: median real time (or `field`)} over five repetitions of
    `program`."""
    out = subprocess.run([program, "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    return {b["run_name"]: b[field] for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median"}
