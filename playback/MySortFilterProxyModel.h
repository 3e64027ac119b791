#ifndef MYSORTFILTERPROXYMODEL_H
#define MYSORTFILTERPROXYMODEL_H

#include <QSortFilterProxyModel>

// The device tree's filter: a recorder stays with its channels, a channel
// with its recorder.
class MySortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit MySortFilterProxyModel(QObject* parent = nullptr);

    // The fixed text of the filter, as given.
    void setFilterText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_text;
};

#endif // MYSORTFILTERPROXYMODEL_H
