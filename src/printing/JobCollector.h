#pragma once
// A print job's text gathered as it is printed: the spooler's bytes of every
// character (JobText), held until whoever prints them takes them. A printer
// that writes as it goes takes the whole lines at each line end; one that
// hands the report over whole takes everything at the end.
#include <cstdint>
#include <string>

#include "printing/JobText.h"

namespace varno {

class JobCollector {
  public:
    // Takes one printed character; true when a line has just become whole.
    bool add(std::uint8_t code);

    // The whole lines gathered since the last taking, in order; they are
    // then forgotten.
    std::string takeLines();

    // The job is complete: everything not taken yet, the end of the text
    // included (without the line ends after its last form feed). The
    // collector is then empty, ready for the next job.
    std::string finish();

    // Forgets the job: nothing of it is taken.
    void discard();

    // The bytes gathered and not taken.
    std::size_t size() const { return lines_.size(); }

  private:
    JobText text_;
    std::string lines_;
};

}  // namespace varno
