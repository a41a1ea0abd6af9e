#pragma once
// Who tells the person what an export run found: the run itself, through the
// one asker (a box per build summary and notice), or its caller, which reads
// the run's errors and notices and says them its own way (the Output dock in
// one box after its progress window, the console on standard error). With
// the caller reporting, the run only writes its summaries to the log. A
// caller that runs several outputs (the export window) may take only the
// notices, which a photo's outputs share, and say each once for its run.

enum class FhExportReporting {
    RunReports,
    CallerReports,
    RunReportsFailures, // the run tells its failures, the caller its notices
};
