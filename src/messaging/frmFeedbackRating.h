#pragma once
// "FEEDBACK": a star rating and a comment sent to the maker's web service with the company's and
// the partner's contact details.
#include "messaging/MobileLink.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace hv {

class frmFeedbackRating : public QWidget {
    Q_OBJECT
public:
    explicit frmFeedbackRating(QWidget* parent = nullptr);

    void CompnyInfo();
    void PartnerInfo();
    // Click of star k (0 to 5).
    void ImgRate_Click(int k);
    void cmdSubmit_Click();
    // Whether star k shows lit.
    bool starLit(int k) const;

    QLabel* lblClose1 = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtMobile = nullptr;
    QLineEdit* txtCity = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QLabel* ImgRate[6] = {};
    QLineEdit* txtRatingCount = nullptr;
    QPushButton* cmdSubmit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CompanyContact m_company;
    PartnerContact m_partner;
    std::optional<int> m_rating;  // the star clicked (txtRatingCount shows it); none before
    bool m_lit[6] = {};
};

}  // namespace hv
