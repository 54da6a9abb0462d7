/*
 * Runs one count-up at a time on a timer and queues further requests in order of arrival. The
 * total belongs to the caller and is reached only through the two functions given to the
 * constructor. begin() notes the total it starts from, tick() adds steps to it, and the last tick
 * sets the exact sum and starts the next request.
 */
#include "PointsCountUp.h"

PointsCountUp::PointsCountUp(Clock &clock, std::function<int()> readTotal, std::function<void(int)> writeTotal, QObject *parent)
    : QObject(parent)
    , m_readTotal(std::move(readTotal))
    , m_writeTotal(std::move(writeTotal))
    , m_timer(clock)
{
    m_timer.setInterval(TICK_MS);
    connect(&m_timer, &ClockTimer::timeout, this, &PointsCountUp::tick);
}

void PointsCountUp::start(int amount, std::function<void()> done)
{
    Request request{amount, std::move(done)};
    if (isRunning())
        m_waiting.push(std::move(request));
    else
        begin(std::move(request));
}

void PointsCountUp::cancel()
{
    m_timer.stop();
    m_waiting = {};
}

void PointsCountUp::finish()
{
    if (!isRunning())
        return;
    m_timer.stop();
    // Counts from the total before the current request, because the present total already holds
    // some of its steps.
    int total = m_totalBefore + m_current.amount;
    for (; !m_waiting.empty(); m_waiting.pop())
        total += m_waiting.front().amount;
    m_current = Request{0, {}};
    m_writeTotal(total);
}

void PointsCountUp::begin(Request request)
{
    m_current = std::move(request);
    m_remaining = m_current.amount;
    m_totalBefore = m_readTotal();
    // Rounded up; for a negative amount towards zero, which still ends at the exact value.
    m_step = m_current.amount > 0 ? (m_current.amount + STEPS - 1) / STEPS : m_current.amount / STEPS;
    m_timer.start();
}

void PointsCountUp::tick()
{
    m_remaining -= m_step;
    m_writeTotal(m_readTotal() + m_step);
    if (m_remaining > 0)
        return;
    m_timer.stop();
    // Rounded-up steps can overshoot: 700 points go in steps of 3, so 234 ticks add 702, and this
    // write brings the total back to 700.
    m_writeTotal(m_totalBefore + m_current.amount);
    // Taken out first because begin() overwrites m_current. The callback runs last, so a count-up
    // it asks for queues behind one already waiting.
    const std::function<void()> done = std::move(m_current.done);
    if (!m_waiting.empty()) {
        Request next = std::move(m_waiting.front());
        m_waiting.pop();
        begin(std::move(next));
    }
    if (done)
        done();
}
