#pragma once
// The file a PDF document is written to, through cairo's write callback.
// cairo hands over a document in hundreds of small pieces: they are gathered
// and written in large ones.
#include <cairo.h>

#include <string>

namespace varno::pdf {

class OutputFile {
  public:
    // Creates or empties the file; throws PdfError when it cannot.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // cairo's write function, `closure` the OutputFile. After the first
    // failure nothing more is written, and cairo is told of it.
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

    // Throws PdfError when a write failed, saying why.
    void checkWritten() const;

    // Writes what is gathered and closes the file; throws PdfError when it
    // cannot be written, or the system says it could not be after all.
    void close();

  private:
    cairo_status_t gather(const unsigned char* data, unsigned int length);
    // Writes what is gathered; a failure is kept in writeError_.
    void flush();

    std::string path_;
    int fd_ = -1;
    std::string gathered_;
    // The errno of the first write that failed, 0 while none has.
    int writeError_ = 0;
};

}  // namespace varno::pdf
