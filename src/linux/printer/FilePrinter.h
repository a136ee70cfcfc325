#pragma once
// Printed reports into a file the user named (--print-to FILE) instead of a
// printer: the text a spooler job would get (UTF-8, a line at a time, no line
// ends after a report's last form feed), every report of the session after
// the one before. The file is created, or emptied, at the session's first
// printed character. So that `lp FILE` later prints the same pages, each
// report ending in its form feed begins the next one on a new page.
#include <string>
#include <vector>

#include "platform/PrinterPort.h"
#include "printing/JobText.h"

namespace varno {

class FilePrinter : public PrinterPort {
  public:
    explicit FilePrinter(std::string path) : path_(std::move(path)) {}
    ~FilePrinter() override { closeFile(); }
    FilePrinter(const FilePrinter&) = delete;
    FilePrinter& operator=(const FilePrinter&) = delete;

    // Opens the file for the job: DeviceUnavailable when it cannot be opened
    // for writing or is not a regular file.
    std::optional<PrinterFailureKind> open(std::string_view jobName) override;
    // DeviceIoError when a line cannot be written.
    std::optional<PrinterFailureKind> send(std::uint8_t byte) override;
    // Writes the rest of the report and closes the file, complete on disk.
    std::optional<PrinterFailureKind> endJob() override;
    // Closes the file after a failure; what is written stays.
    void close() override;

    // At the end of the program: ends the job under way, or, `unfinished`,
    // leaves the report cut off as far as its last whole line. Why the file
    // could not be written, and whether it ends with an unfinished report.
    std::vector<std::string> finish(bool unfinished);

  private:
    // Writes every byte, or notes why it could not.
    std::optional<PrinterFailureKind> write(const std::string& bytes);
    void closeFile();

    std::string path_;
    int fd_ = -1;
    // The first opening of the session empties the file; later ones append.
    bool emptied_ = false;
    JobText text_;
    std::vector<std::string> problems_;
};

}  // namespace varno
