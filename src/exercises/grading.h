#pragma once

namespace tavolin {

// The grade of the types that count errors, from r = (points - errors) /
// points: 2 below 0.45, 3 below 0.65, 4 below 0.86, otherwise 5. Errors
// beyond the points make r negative, grade 2. Without points (0, or a Score
// that could not be read) there is no ratio: r counts as 0, grade 2, and
// `estimateFailed` tells the caller to say "Error in calculate estimate".
struct RatioGrade {
    int grade = 2;
    bool estimateFailed = false;
};
RatioGrade gradeByRatio(int points, int errors);

// The grade of the types that must be right as a whole: 5 until the first
// difference of any kind, then 2. Differences after the first are still
// counted, since every one of them is marked in the result dialog.
class AllOrNothingGrade {
  public:
    void difference() { ++differences_; }
    int differences() const { return differences_; }
    int grade() const { return differences_ == 0 ? 5 : 2; }

  private:
    int differences_ = 0;
};

}  // namespace tavolin
